#pragma once
// Attachment sessions appended to the end of a program file, and their
// extraction.
//
// A file carries its sessions at its end, oldest first: for each session
// its items (a 544-byte item header followed by the item's zlib-compressed
// bytes), then a 278-byte session trailer. The last trailer ends at the end
// of the file; each trailer gives the position of its session's first item
// header, where the previous session's trailer ends. Numbers are
// little-endian; short strings are a length byte and the characters.
//
// Session trailer: 0 magic 0x6A4A61A3 | 62 first item position | 70 item
// count | 78 total item size | 146 session name (length byte + 63) | 270
// checksum of bytes 0..269 | 274 magic 0x8CF9BF0D.
// Item header: 0 magic | 4 item name (length byte + 255) | 260 stored
// folder (length byte + 255) | 516 item size | 520 stored size | 524 file
// time (Windows file time) | 532 compression level 0..3 | 536 checksum of
// bytes 0..535 | 540 magic.
// Checksum: v = v * 3 + byte over the bytes, 32-bit wrapping, from 0.
//
// Extraction only reads the source. It trusts nothing in it: a trailer must
// point strictly backwards, items must lie inside their session, and
// stored names and folders cannot lead a file outside the target folder.

#include "Classes.h"

#include <QStringList>
#include <cstdint>
#include <functional>

RUV_EXCEPTION(EKGSSessionNotFound, Exception)
RUV_EXCEPTION(EKGSItemPrefixFormat, Exception)
RUV_EXCEPTION(EKGSUnsupportedCompression, Exception)
RUV_EXCEPTION(EKGSCreatorNameTooLong, Exception)
RUV_EXCEPTION(EKGSKeyTooLong, Exception)
RUV_EXCEPTION(EKGSUserNameTooLong, Exception)
RUV_EXCEPTION(EKGSSessionNameTooLong, Exception)
RUV_EXCEPTION(EKGSExtractError, Exception)

enum TKGSCompressionLevel : uint8_t { clNone, clFastest, clDefault, clMax };

struct TKGSItemInfo {
    uint32_t ItemSize = 0;   // uncompressed
    uint32_t StoredSize = 0; // compressed bytes after the header
    int64_t FileTime = 0;    // Windows file time: 100 ns since 1 January 1601 UTC
    uint8_t CompressionLevel = 0;
};

namespace KGSFormat {
inline constexpr uint32_t MagicHead = 0x6A4A61A3;
inline constexpr uint32_t MagicTail = 0x8CF9BF0D;
inline constexpr int TrailerSize = 278;
inline constexpr int HeaderSize = 544;
inline constexpr int TrailerFirstItem = 62, TrailerItemCount = 70, TrailerTotalSize = 78, TrailerName = 146,
                     TrailerChecksum = 270;
inline constexpr int HeaderName = 4, HeaderFolder = 260, HeaderItemSize = 516, HeaderStoredSize = 520,
                     HeaderFileTime = 524, HeaderLevel = 532, HeaderChecksum = 536;
inline constexpr int MaxSessionName = 63;
inline constexpr int MaxPiece = 65536; // items are inflated in pieces of at most 64 KiB

uint32_t Checksum(const char* bytes, int count);
} // namespace KGSFormat

class TKGSExeAttachment : public TComponent {
    RUV_CLASS(TKGSExeAttachment, TComponent)
public:
    using TBeforeAttachItem = std::function<void(TObject* sender, const QString& itemName, bool& ignore)>;
    using TAfterAttachItem = std::function<void(TObject* sender, const QString& itemName)>;
    using TBeforeExtractItem = std::function<void(TObject* sender, QString& itemName, const TKGSItemInfo& info,
                                                  QString& directory, bool& ignore)>;
    using TAfterExtractItem = std::function<void(TObject* sender, const QString& itemName,
                                                 const TKGSItemInfo& info, const QString& directory)>;
    using TProgress = std::function<void(TObject* sender, const QString& itemName, int percentage, bool& abort)>;

    explicit TKGSExeAttachment(TComponent* owner = nullptr);

    // Extracts every item of the named session (found without regard to
    // letter case) into the output stream when one is set, else into files.
    // Errors: EKGSSessionNameTooLong "Session name too long" (64 characters
    // or more); EKGSSessionNotFound "Session not found on extract from
    // <file>" (no such session, a damaged trailer, a back-pointer that does
    // not point backwards); EKGSItemPrefixFormat "File prefix format error on
    // extract from <file>" (a damaged item header, an item that does not fit
    // its session); EKGSUnsupportedCompression "Unsupported compression error
    // on extract from <file>"; EKGSExtractError "Extract error on <folder><name>"
    // (data that does not inflate to the item's size) or "Unsafe item path
    // on extract from <file>: <path>"; EInOutError when the source cannot be
    // opened. Items extracted before a failure stay; the one being written
    // is deleted. An abort from a progress handler ends the extraction
    // quietly, deleting the item it interrupted.
    void ExtractSession(const QString& sessionName);

    TBeforeAttachItem BeforeAttachItem; // attaching only
    TAfterAttachItem AfterAttachItem;   // attaching only
    // Before each item: may change the item name and the folder, or skip the item.
    TBeforeExtractItem BeforeExtractItem;
    TAfterExtractItem AfterExtractItem; // after each item written completely
    TProgress OnProgress;               // session progress, percent of the total size
    TProgress OnProgressItem;           // progress within the current item

    const QString& ExeFile() const { return m_exeFile; }
    // The file to read; setting it turns UseCurrentExeOnExtract on exactly
    // when the name is empty.
    void SetExeFile(const QString& name);
    bool UseCurrentExeOnExtract() const { return m_useCurrentExe; }
    // Read the program's own file; turning it on clears ExeFile.
    void SetUseCurrentExeOnExtract(bool on);
    // Folder for extracted files; empty: each item's stored folder.
    QString ExtractPath;
    // When set, every item is written into it, one after another, instead of
    // into files; it is rewound to position 0 after each item.
    TMemoryStream* OutputStream = nullptr;

    // Attaching only.
    QString OutFile;
    QStringList Items;
    TKGSCompressionLevel CompressionLevel = clDefault;
    const QString& Creator() const { return m_creator; }
    void SetCreator(const QString& creator); // 64 characters or more: EKGSCreatorNameTooLong
    const QString& Key() const { return m_key; }
    void SetKey(const QString& key); // more than 23: EKGSKeyTooLong
    const QString& User() const { return m_user; }
    void SetUser(const QString& user); // more than 35: EKGSUserNameTooLong

    // The extraction's progress, for the event handlers.
    const QString& ItemName() const { return m_itemName; }
    int64_t SessionSize() const { return m_sessionSize; }
    int64_t SessionDone() const { return m_sessionDone; }
    int64_t ItemSize() const { return m_itemSize; }
    int64_t ItemDone() const { return m_itemDone; }

private:
    bool sessionProgress(bool atStart);
    bool itemProgress();

    QString m_exeFile;
    bool m_useCurrentExe = true;
    QString m_creator, m_key, m_user;
    QString m_itemName;
    int64_t m_sessionSize = 0, m_sessionDone = 0, m_itemSize = 0, m_itemDone = 0;
};
