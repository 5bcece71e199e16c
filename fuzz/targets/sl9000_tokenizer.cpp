// The SL 9000 line tokenizer: bytes in pieces the input chooses, with a
// time-out (Reset) where the input asks for one; what a driver reads of
// each frame.

#include "CommSl9000.h"
#include "FuzzTarget.h"

#include <cstdlib>

RUV_FUZZ_TARGET(sl9000_tokenizer)
{
    Fuzz::Input in(data, size);
    Sl9000Tokenizer tok;
    while (!in.AtEnd()) {
        const uint8_t op = in.Byte();
        if (op == 0xFF) {
            tok.Reset();
            continue;
        }
        for (const Sl9000Unit& u : tok.Feed(in.Take(op))) {
            if (u.bytes.size() > Sl9000Tokenizer::kMaxFrame + 8)
                std::abort();
            for (char c : u.bytes)
                if (uint8_t(c) & 0x80)
                    std::abort(); // the line is 7 bits wide
            (void)Sl9000Frame::Kind(u.bytes);
            (void)Sl9000Frame::EndsWithEm(u.bytes);
            for (int pos = -1; pos < 40; pos += 3)
                (void)Sl9000Frame::Number(u.bytes, pos, 4);
        }
        if (tok.PendingBytes() < 0 || tok.PendingBytes() > Sl9000Tokenizer::kMaxFrame + 8)
            std::abort();
    }
    return 0;
}
