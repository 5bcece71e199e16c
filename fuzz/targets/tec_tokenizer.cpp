// The TEC block protocol tokenizer, fed a line's bytes in pieces the input
// chooses, with a block time-out (Reset) where the input asks for one.

#include "FuzzTarget.h"
#include "TecFraming.h"

#include <cstdlib>

RUV_FUZZ_TARGET(tec_tokenizer)
{
    Fuzz::Input in(data, size);
    TecTokenizer tok;
    while (!in.AtEnd()) {
        const uint8_t op = in.Byte();
        if (op == 0xFF) {
            tok.Reset();
            continue;
        }
        for (const TecUnit& u : tok.Feed(in.Take(op))) {
            // What a driver reads of a unit.
            const QByteArray payload = u.Payload();
            if (u.kind == TecUnitKind::Frame) {
                if (u.bytes.size() > kTecMaxFrameBytes || u.ByteAt(0) != 0x10 || u.ByteAt(1) != 0x02)
                    std::abort();
                if (TecFrame::Stored(payload) .size() != u.bytes.size())
                    std::abort();
            }
            if (u.kind == TecUnitKind::Enq && u.bytes.size() > 8)
                std::abort();
            for (int i = -1; i < 40; ++i)
                (void)u.ByteAt(i);
            (void)TecDetectorName(TecDetectorOf(u.kind));
        }
        if (tok.PendingBytes() < 0)
            std::abort();
    }
    return 0;
}
