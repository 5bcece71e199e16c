#include "Sl9000Transfer.h"

int32_t Sl9000Block::RecordBytes(const TEcrBlockBuf& buf, int32_t blockLen)
{
    // A frame without room for its header holds no job code and no records:
    // refused here rather than read from bytes the frame does not have.
    if (blockLen < FrameLen)
        throw ERecMismatch(QStringLiteral("Block of %1 bytes is shorter than the %2 bytes of a scale frame")
                               .arg(blockLen)
                               .arg(FrameLen));
    return FramedRecordBytes(buf, blockLen, HeaderLen, TrailerLen, EndMark);
}

QString Sl9000PluClass(const QString& modelClass)
{
    const QString upper = modelClass.toUpper();
    if (upper == QLatin1String("TECRTECSL9000V10"))
        return QStringLiteral("tEcrPrgTecSL9000PLU");
    if (upper == QLatin1String("TECRTECSL9000V23"))
        return QStringLiteral("tEcrPrgTecSL9000PLUV23");
    return QStringLiteral("tEcrPrgTecSL9000PLUV28");
}
