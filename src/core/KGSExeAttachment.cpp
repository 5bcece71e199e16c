/*
 * Finds a named attachment session at the end of a program file and inflates each of its items
 * into files or into a caller's memory stream. ExtractSession walks the session trailers backwards
 * from the end of the file, checking each one with framed and shortString. It then reads the found
 * session's item headers forward from its first item position, where each item's stored bytes
 * follow its header. Inflater feeds one item's zlib stream to the output in pieces of at most
 * MaxPiece bytes, and a scope guard removes any item that was only partly written. Progress lives
 * in the m_session* and m_item* counters, which sessionProgress and itemProgress turn into
 * percentages for the handlers; a handler's abort flag ends the extraction.
 */
#include "KGSExeAttachment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtEndian>
#include <zlib.h>

#include <algorithm>
#include <cmath>

using namespace KGSFormat;

// Bytes are taken as unsigned and the sum wraps at 32 bits. For example, the bytes 1, 2 give 0*3+1
// = 1, then 1*3+2 = 5.
uint32_t KGSFormat::Checksum(const char* bytes, int count)
{
    uint32_t v = 0;
    for (int i = 0; i < count; ++i)
        v = v * 3u + uint8_t(bytes[i]);
    return v;
}

namespace {

// The caller must supply at least at+4 bytes; readAt only returns blocks of the exact requested
// size.
uint32_t rd32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// A block framed by the two magic values and carrying its checksum in front of the tail magic.
bool framed(const QByteArray& b, int checksumAt)
{
    // The checksum covers bytes 0 to checksumAt-1 and is stored at checksumAt, with the tail magic
    // in the next four bytes. For a trailer that is 270, then 274, ending at 278.
    return rd32(b, 0) == MagicHead && rd32(b, checksumAt + 4) == MagicTail
        && rd32(b, checksumAt) == Checksum(b.constData(), checksumAt);
}

// A length byte and up to maxLen characters; false when the length is larger.
bool shortString(const QByteArray& b, int at, int maxLen, QString& out)
{
    // The length is read unsigned (0..255), so a maxLen of 255 accepts any value, while session
    // names are capped at 63.
    const int len = uint8_t(b[at]);
    if (len > maxLen)
        return false;
    out = StrFromBytes(b.mid(at + 1, len));
    return true;
}

bool readAt(QFile& f, int64_t pos, int count, QByteArray& out)
{
    // False on a failed seek or a short read, such as a region running past the end of the file.
    if (!f.seek(pos))
        return false;
    out = f.read(count);
    return out.size() == count;
}

// A stored name must name a file inside its folder.
bool safeName(const QString& name)
{
    // Rejects an empty name, the folder itself, its parent, and any name with a separator, so out
    // is always opened directly inside dir.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// A stored folder must stay below the folder the program runs in.
bool safeFolder(const QString& folder)
{
    // Absolute paths and drive-letter paths are refused, as is any ".." part. "a/../b" fails,
    // while "sub/dir/" passes (its last part is empty). Backslashes are already turned into
    // slashes by the caller.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (folder.startsWith(QLatin1Char('/')) || drive.match(folder).hasMatch())
        return false;
    const QStringList parts = folder.split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

QDateTime fromFileTime(int64_t fileTime)
{
    // 100 ns intervals since 1 January 1601 UTC.
    constexpr int64_t unixEpoch = 116444736000000000LL;
    // unixEpoch is the Windows file time of the Unix epoch; dividing by 10000 turns 100 ns units
    // into milliseconds. A file time equal to unixEpoch maps to millisecond 0.
    return QDateTime::fromMSecsSinceEpoch((fileTime - unixEpoch) / 10000, Qt::UTC);
}

int percent(int64_t done, int64_t total)
{
    // Rounded to nearest and capped at 100. With 1 of 3 bytes done, 33.33 becomes 33. Callers pass
    // a total above zero.
    return int(std::min<double>(100.0, std::nearbyint(double(done) * 100.0 / double(total))));
}

// Inflates one zlib stream read from a file region, piece by piece.
class Inflater {
public:
    Inflater(QFile& f, int64_t pos, int64_t stored) : m_file(f), m_left(stored)
    {
        // When the seek or inflateInit fails, m_ok stays false and Read yields 0 bytes, which the
        // caller reports as an extract error.
        m_ok = f.seek(pos) && inflateInit(&m_z) == Z_OK;
    }
    ~Inflater()
    {
        if (m_ok)
            inflateEnd(&m_z);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Up to `want` bytes into out; fewer when the data ends or is damaged.
    int Read(char* out, int want)
    {
        if (!m_ok)
            return 0;
        m_z.next_out = reinterpret_cast<Bytef*>(out);
        m_z.avail_out = uInt(want);
        // Input is refilled only once zlib has used all of it. Z_BUF_ERROR with no input left just
        // means more input is needed; any other error stops the loop, and the short count tells
        // the caller.
        while (m_z.avail_out > 0 && !m_ended) {
            if (m_z.avail_in == 0) {
                if (m_left == 0)
                    break;
                // m_left limits reading to the item's stored bytes, so the inflater never reads
                // into the next header.
                m_in = m_file.read(std::min<int64_t>(m_left, MaxPiece));
                if (m_in.isEmpty())
                    break;
                m_left -= m_in.size();
                m_z.next_in = reinterpret_cast<Bytef*>(m_in.data());
                m_z.avail_in = uInt(m_in.size());
            }
            const int r = inflate(&m_z, Z_NO_FLUSH);
            if (r == Z_STREAM_END)
                m_ended = true;
            else if (r != Z_OK && !(r == Z_BUF_ERROR && m_z.avail_in == 0))
                break;
        }
        return want - int(m_z.avail_out);
    }

    // Whether the stream ends here, its check value included, with no
    // further data: damage that still yields the right length shows up here.
    bool Finish()
    {
        char extra;
        // One more byte is requested: getting none while the stream has ended means the output was
        // exactly the item size and zlib has checked the stream's trailer.
        return Read(&extra, 1) == 0 && m_ended;
    }

private:
    QFile& m_file;
    int64_t m_left;
    // Zeroed, so zlib uses its default allocator, and the empty input makes the first Read fetch a
    // piece.
    z_stream m_z{};
    QByteArray m_in;
    bool m_ok = false;
    bool m_ended = false;
};

} // namespace

TKGSExeAttachment::TKGSExeAttachment(TComponent* owner) : TComponent(owner) {}

void TKGSExeAttachment::SetExeFile(const QString& name)
{
    m_exeFile = name;
    // An empty name means the running program's own file is read.
    m_useCurrentExe = name.isEmpty();
}

void TKGSExeAttachment::SetUseCurrentExeOnExtract(bool on)
{
    m_useCurrentExe = on;
    if (on)
        m_exeFile.clear();
}

void TKGSExeAttachment::SetCreator(const QString& creator)
{
    // Limits: the creator must be under 64 characters, the key at most 23, the user at most 35.
    if (creator.size() >= 64)
        throw EKGSCreatorNameTooLong(QStringLiteral("Creator name too long"));
    m_creator = creator;
}

void TKGSExeAttachment::SetKey(const QString& key)
{
    if (key.size() > 23)
        throw EKGSKeyTooLong(QStringLiteral("Key too long"));
    m_key = key;
}

void TKGSExeAttachment::SetUser(const QString& user)
{
    if (user.size() > 35)
        throw EKGSUserNameTooLong(QStringLiteral("User name too long"));
    m_user = user;
}

bool TKGSExeAttachment::sessionProgress(bool atStart)
{
    bool abort = false;
    if (OnProgress) {
        // With a zero total, the percentage is 0 at the start and 100 after each item, which
        // avoids dividing by zero.
        const int p = m_sessionSize > 0 ? percent(m_sessionDone, m_sessionSize) : (atStart ? 0 : 100);
        OnProgress(this, m_itemName, p, abort);
    }
    return abort;
}

bool TKGSExeAttachment::itemProgress()
{
    bool abort = false;
    if (OnProgressItem)
        OnProgressItem(this, m_itemName, m_itemSize > 0 ? percent(m_itemDone, m_itemSize) : 100, abort);
    return abort;
}

void TKGSExeAttachment::ExtractSession(const QString& sessionName)
{
    if (sessionName.size() > MaxSessionName)
        throw EKGSSessionNameTooLong(QStringLiteral("Session name too long"));

    const QString source = m_useCurrentExe ? QCoreApplication::applicationFilePath() : m_exeFile;
    QFile src(source);
    if (!src.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\": %2").arg(source, src.errorString()));
    // Both lambdas always throw, so a call to either ends ExtractSession.
    const auto notFound = [&] {
        throw EKGSSessionNotFound(QStringLiteral("Session not found on extract from ") + source);
    };
    const auto prefixError = [&] {
        throw EKGSItemPrefixFormat(QStringLiteral("File prefix format error on extract from ") + source);
    };

    // Walk the trailers back from the end of the file. Each must point
    // strictly backwards, so the walk ends on any file.
    int64_t pos = src.size();
    int64_t sessionEnd = 0;
    QByteArray trailer;
    for (;;) {
        if (pos < TrailerSize)
            notFound();
        sessionEnd = pos - TrailerSize;
        QString name;
        // The first item position may equal the trailer's start (an empty session) but not pass
        // it. pos then falls by at least TrailerSize each round. For example, a trailer at 722
        // pointing to 100 leaves pos 100, which is below 278, so the walk stops with notFound.
        if (!readAt(src, sessionEnd, TrailerSize, trailer) || !framed(trailer, TrailerChecksum)
            || rd32(trailer, TrailerFirstItem) > uint64_t(sessionEnd)
            || !shortString(trailer, TrailerName, MaxSessionName, name))
            notFound();
        // pos is the found session's first item header; the item loop starts there.
        pos = rd32(trailer, TrailerFirstItem);
        if (name.compare(sessionName, Qt::CaseInsensitive) == 0)
            break;
    }

    const uint32_t count = rd32(trailer, TrailerItemCount);
    m_sessionSize = int32_t(rd32(trailer, TrailerTotalSize));
    m_sessionDone = 0;
    m_itemName.clear();
    if (sessionProgress(true))
        return;

    // Items go after the stream's current position. streamEnd keeps the end of the written data
    // across the rewinds to 0.
    int64_t streamEnd = OutputStream ? OutputStream->Position() : 0;
    for (uint32_t k = 0; k < count; ++k) {
        QByteArray header;
        TKGSItemInfo info;
        QString name, folder;
        // The header must end at or before the session trailer.
        if (pos + HeaderSize > sessionEnd || !readAt(src, pos, HeaderSize, header) || !framed(header, HeaderChecksum)
            || !shortString(header, HeaderName, 255, name) || !shortString(header, HeaderFolder, 255, folder))
            prefixError();
        const uint32_t level = rd32(header, HeaderLevel);
        // Levels 0 to 3 are accepted, and every item is read through zlib whatever its level.
        if (level > clMax)
            throw EKGSUnsupportedCompression(QStringLiteral("Unsupported compression error on extract from ") + source);
        info.ItemSize = rd32(header, HeaderItemSize);
        info.StoredSize = rd32(header, HeaderStoredSize);
        info.FileTime = qFromLittleEndian<qint64>(header.constData() + HeaderFileTime);
        info.CompressionLevel = uint8_t(level);
        const int64_t dataPos = pos + HeaderSize;
        // Compared in 64 bits, so the stored bytes end at or before the trailer.
        if (int64_t(info.StoredSize) > sessionEnd - dataPos)
            prefixError();
        pos = dataPos + info.StoredSize; // the next header follows the stored bytes

        m_itemName = name;
        m_itemSize = info.ItemSize;
        m_itemDone = 0;
        // Stored folders were written with backslashes.
        folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // A non-empty ExtractPath replaces the stored folder, and the handler may then change
        // either.
        QString dir = ExtractPath.isEmpty() ? folder : ExtractPath;
        bool ignore = false;
        if (BeforeExtractItem) {
            BeforeExtractItem(this, name, info, dir, ignore);
            m_itemName = name;
        }
        // Only an unchanged stored folder is checked by safeFolder; ExtractPath or a folder set by
        // the handler is used as given.
        const bool storedFolder = ExtractPath.isEmpty() && dir == folder;
        if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
            dir += QLatin1Char('/');

        if (!ignore) {
            // With an OutputStream no path is opened, so nothing is checked.
            if (!OutputStream && (!safeName(name) || (storedFolder && !safeFolder(dir))))
                throw EKGSExtractError(
                    QStringLiteral("Unsafe item path on extract from %1: %2").arg(source, dir + name));

            // The target: the caller's stream, after the items written before, or a new file.
            QFile out(dir + name);
            const int64_t itemStart = streamEnd;
            if (OutputStream)
                OutputStream->SetPosition(itemStart);
            else if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw EInOutError(QStringLiteral("Cannot create file \"%1\": %2").arg(out.fileName(), out.errorString()));
            bool complete = false;
            // Whatever way the item ends, an incomplete one leaves nothing behind.
            const auto finish = qScopeGuard([&] {
                if (OutputStream) {
                    if (!complete)
                        OutputStream->SetBytes(OutputStream->Bytes().left(itemStart));
                    OutputStream->SetPosition(0);
                } else {
                    if (complete) {
                        out.flush();
                        if (info.FileTime > 0)
                            out.setFileTime(fromFileTime(info.FileTime), QFileDevice::FileModificationTime);
                    }
                    out.close();
                    if (!complete)
                        out.remove();
                }
            });

            // An abort here leaves the empty file, which the guard then removes.
            if (itemProgress())
                return;
            Inflater inflater(src, dataPos, info.StoredSize);
            QByteArray piece;
            for (int64_t left = info.ItemSize; left > 0;) {
                const int want = int(std::min<int64_t>(left, MaxPiece));
                piece.resize(want);
                // Fewer bytes than wanted means the stream ended early or is damaged.
                if (inflater.Read(piece.data(), want) < want)
                    throw EKGSExtractError(QStringLiteral("Extract error on ") + dir + name);
                if (OutputStream)
                    OutputStream->Write(piece.constData(), want);
                else if (out.write(piece) != want)
                    throw EInOutError(QStringLiteral("Cannot write file \"%1\": %2").arg(out.fileName(), out.errorString()));
                left -= want;
                m_itemDone += want;
                if (itemProgress())
                    return;
            }
            if (!inflater.Finish())
                throw EKGSExtractError(QStringLiteral("Extract error on ") + dir + name);
            // streamEnd moves only after a whole item, so the next item starts right after it.
            if (OutputStream)
                streamEnd = OutputStream->Position();
            complete = true;
        }
        // The guard has already run, so the file is closed with its time set.
        if (!ignore && AfterExtractItem)
            AfterExtractItem(this, name, info, dir);

        // Skipped items count towards the session's progress by their item size.
        m_sessionDone += info.ItemSize;
        if (sessionProgress(false))
            return;
    }
}
