#pragma once
// One fuzz target drives one reader of outside input through its public
// entry. A target is written once and built two ways:
//  - with libFuzzer and the sanitizers (RUVELLO_FUZZ=ON, clang), one program
//    per target that scripts/fuzz.sh runs;
//  - with the normal compiler into the regression program, which runs every
//    target over its seed corpus and the inputs that once crashed it.
//
// A target returns 0 for every input; a fault is a crash, a sanitizer
// report, a hang or a leak. Exceptions the reader documents for bad input
// are caught by the target: raising them is the reader's correct answer.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdint>

#ifdef RUV_FUZZ_LIBFUZZER
#define RUV_FUZZ_TARGET(name)                                                   \
    static int RuvFuzzBody(const uint8_t* data, size_t size);                   \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)     \
    {                                                                           \
        const int r = RuvFuzzBody(data, size);                                  \
        Fuzz::AfterInput();                                                     \
        return r;                                                               \
    }                                                                           \
    static int RuvFuzzBody(const uint8_t* data, size_t size)
#else
#define RUV_FUZZ_TARGET(name) int RuvFuzz_##name(const uint8_t* data, size_t size)
#endif

namespace Fuzz {

// The process-wide state a reader needs: the Qt application object, the
// class registries, a scratch folder for files (removed at exit). Idempotent.
void Init();

// Called after each input by the libFuzzer programs (see FuzzSupport.cpp).
void AfterInput();

// Ends the process with the exit code without tearing down the readers'
// statics (see AfterInput), after removing the scratch folder.
[[noreturn]] void End(int code);

// A scratch file path of the given name inside the scratch folder.
QString ScratchPath(const QString& name);
// Writes bytes to a scratch file and returns its path.
QString WriteScratch(const QString& name, QByteArrayView bytes);

// Reads an input as a sequence of values the target chooses from, so a
// stream can be split at points the input picks. Past the end every read
// gives zeros / an empty piece.
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(reinterpret_cast<const char*>(data)), m_size(size) {}

    bool AtEnd() const { return m_pos >= m_size; }
    size_t Remaining() const { return m_size - m_pos; }
    uint8_t Byte() { return AtEnd() ? 0 : uint8_t(m_data[m_pos++]); }
    uint16_t Word() { uint16_t lo = Byte(); return uint16_t(lo | (uint16_t(Byte()) << 8)); }
    // The next `n` bytes (fewer at the end).
    QByteArrayView Take(size_t n)
    {
        n = std::min(n, Remaining());
        QByteArrayView v(m_data + m_pos, qsizetype(n));
        m_pos += n;
        return v;
    }
    // A piece of the stream: a length byte (0 meaning the rest), then that
    // many bytes.
    QByteArrayView Piece()
    {
        size_t n = Byte();
        return Take(n == 0 ? Remaining() : n);
    }
    QByteArrayView Rest() { return Take(Remaining()); }

private:
    const char* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace Fuzz
