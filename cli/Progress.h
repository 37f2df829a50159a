// The progress of long work on stderr, as GDAL's utilities print it:
// "0...10...20...30...40...50...60...70...80...90...100 - done." — a figure at every tenth,
// a dot at every fortieth between, each written once as the work passes it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace travik {

class TermProgress {
public:
    explicit TermProgress(bool shown, std::FILE* out = stderr) : shown_(shown), out_(out) {}

    // The share done, 0 to 1; a share below one already passed prints nothing.
    void operator()(double done) {
        if (!shown_ || !(done >= 0)) return;
        const int step = static_cast<int>(std::floor(std::min(done, 1.0) * 40 + 1e-9));
        for (; printed_ < step; ) {
            ++printed_;
            if (printed_ % 4 == 0)
                std::fprintf(out_, "%d", printed_ / 4 * 10);
            else
                std::fputc('.', out_);
        }
        if (printed_ == 40 && !finished_) {
            std::fputs(" - done.\n", out_);
            finished_ = true;
        }
        std::fflush(out_);
    }
    void Done() { (*this)(1.0); }

private:
    bool shown_;
    std::FILE* out_;
    int printed_ = -1;  // the last fortieth written; -1: not even the 0
    bool finished_ = false;
};

}  // namespace travik
