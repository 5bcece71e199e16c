#pragma once
// The bytes of a block buffer at a position, for comparing what a codec wrote.

#include "EcrUnit.h"

#include <QByteArray>

inline QByteArray BufBytes(const TEcrBlockBuf& buf, int pos, int len)
{
    return QByteArray(reinterpret_cast<const char*>(buf.Data() + pos), len);
}
