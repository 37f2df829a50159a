// Running the same work on several threads at once.
#pragma once

#include <functional>

namespace travik {

// Calls work(i) for every i in 0 .. count - 1 at once: i = 0 on the calling thread, each
// other on a thread of its own. Returns when every call has returned; the first exception
// thrown (by index) is thrown again here after all have finished.
void RunAtOnce(int count, const std::function<void(int)>& work);

// The same, with the other calls on threads kept from one call to the next (made when no
// kept thread is free, so calls may overlap and nest). What a thread makes for itself and
// keeps, Qt's fonts with their glyphs and metrics above all, is made once for the life of
// the program instead of once a call: for work that draws.
void RunOnKeptThreads(int count, const std::function<void(int)>& work);

}  // namespace travik
