#pragma once
// Named places where a test can stop the program dead, to see what a kill
// at the worst moment leaves on the disk: a test forks a child, sets a
// handler that kills it at one place, and opens the data again once it is
// gone. Without a handler, a stop point does nothing.
//
//   SetStopPointHandler([](const char* where) {
//       if (qstrcmp(where, "poll saved") == 0)
//           raise(SIGKILL);
//   });

#include <functional>

void StopPoint(const char* where);
// Replaces the handler; nullptr removes it.
void SetStopPointHandler(std::function<void(const char* where)> handler);
