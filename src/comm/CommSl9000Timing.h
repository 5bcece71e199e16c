#pragma once
// The SL 9000 driver's pauses, time-outs and limits, and the text of an
// error the scale does not name.
#include <QString>
#include <QtGlobal>

namespace Sl9000Timing {
// A frame that has begun must end within 4000 ticks.
inline constexpr int kFrameTicks = 4000;
// The pause before a NAK (1 second).
inline constexpr int kNakPauseTicks = 18;
// The pause before a retry of a select or poll.
inline constexpr int kRetryTicks = 15;
inline constexpr qint64 kBlockMs = 2000;
// EOTs answering the polls for a reply before the stage gives up.
inline constexpr int kEotLimit = 20;
} // namespace Sl9000Timing

inline QString Sl9000UnknownError()
{
    return QStringLiteral("Unknown Error");
}
