// The MA 1535 line tokenizer: bytes in pieces the input chooses, detectors
// and block size switched as a driver switches them.

#include "CommTecMa1535.h"
#include "FuzzTarget.h"

#include <cstdlib>

RUV_FUZZ_TARGET(ma1535_tokenizer)
{
    Fuzz::Input in(data, size);
    Ma1535Tokenizer tok;
    TecDetectorSet enabled;
    enabled.EnableAll();
    while (!in.AtEnd()) {
        const uint8_t op = in.Byte();
        switch (op) {
        case 0xF0: tok.Reset(); break;
        case 0xF1: tok.SetBlockSize(2 + in.Byte() % 60); break;            // 47-byte lines, 55-byte blocks, ...
        case 0xF2: tok.SetBlockStart(in.Take(in.Byte() % 4).toByteArray()); break;
        case 0xF3: enabled.Set(TecDetector(in.Byte() % kTecDetectorCount), in.Byte() & 1); break;
        default:
            tok.Feed(in.Take(op));
            while (auto unit = tok.Next(enabled)) {
                if (unit->kind == TecDetector::adpBlk && unit->bytes.size() != tok.BlockSize())
                    std::abort();
                (void)Ma1535Frame::Stored(unit->bytes, true);
                (void)Ma1535Frame::Stored(unit->bytes, false);
            }
        }
    }
    return 0;
}
