#pragma once
// pxlib's declarations and what reading and writing a Paradox table share:
// the library's documents with our error handler, file names in the local
// encoding, the messages that name the file, and the day numbers of dates.

#include "ParadoxImport.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

// pxlib's header declares C functions without saying so.
extern "C" {
#include <paradox.h>

// pxlib's stream interface: in the library, not in its header.
extern "C" {
int PX_set_io_stream(pxdoc_t* pxdoc, size_t (*readproc)(pxdoc_t*, pxstream_t*, size_t, void*),
                     size_t (*writeproc)(pxdoc_t*, pxstream_t*, size_t, void*),
                     int (*seekproc)(pxdoc_t*, pxstream_t*, long, int), long (*tellproc)(pxdoc_t*, pxstream_t*));
int PX_open_stream(pxdoc_t* pxdoc, void* stream);
size_t px_read(pxdoc_t* p, pxstream_t* stream, size_t len, void* buffer);
int px_seek(pxdoc_t* p, pxstream_t* stream, long offset, int whence);
long px_tell(pxdoc_t* p, pxstream_t* stream);
}
}

namespace ParadoxImportUnit {

// Paradox dates count days from 1 January of the year 1 (day 1); TDateTime
// counts from 30 December 1899.
inline constexpr double kDayOffset = 693594.0;
inline constexpr double kMsPerDay = 86400000.0;

inline void onPxError(pxdoc_t*, int, const char* msg, void* data)
{
    if (data && msg)
        *static_cast<QString*>(data) = QString::fromLocal8Bit(msg).trimmed();
}

inline pxdoc_t* newDoc(QString* lastError)
{
    pxdoc_t* doc = PX_new3(onPxError, nullptr, nullptr, nullptr, lastError);
    if (!doc)
        throw EParadoxError(QStringLiteral("Out of memory for a Paradox table"));
    return doc;
}

inline QByteArray local(const QString& path)
{
    return QFile::encodeName(path);
}

inline QString problem(const QString& path, const QString& what, const QString* detail)
{
    QString text = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), what);
    if (detail && !detail->isEmpty())
        text += QStringLiteral(" (%1)").arg(*detail);
    return text;
}

} // namespace ParadoxImportUnit
