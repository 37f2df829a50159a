// GDAL as this program uses it: the drivers registered once, and GDAL's own error reports
// caught while a call runs, so that a failure reaches the caller as a TravikError with
// GDAL's text instead of a line on stderr.
#pragma once

#include <string>
#include <vector>

namespace travik {

// Registers GDAL's drivers the first time it is called; cheap afterwards.
void EnsureGdal();

// While alive, GDAL's messages go here instead of stderr (one trap per thread at a time).
class GdalErrorTrap {
public:
    GdalErrorTrap();
    ~GdalErrorTrap();
    GdalErrorTrap(const GdalErrorTrap&) = delete;
    GdalErrorTrap& operator=(const GdalErrorTrap&) = delete;

    const std::string& LastError() const { return lastError_; }
    const std::vector<std::string>& Warnings() const { return warnings_; }
    // "what: GDAL's last error" or just "what" when GDAL said nothing.
    std::string Describe(const std::string& what) const;

    void Record(bool failure, const std::string& message);
    void ClearLastError() { lastError_.clear(); }

private:
    std::string lastError_;
    std::vector<std::string> warnings_;
};

}  // namespace travik
