#pragma once
#include <QString>

namespace Fuzz {
// Writes the seeds that only the program's own writers make (streamed
// objects) into CORPUS_DIR/<target>/.
void MakeSeeds(const QString& corpusDir);
} // namespace Fuzz
