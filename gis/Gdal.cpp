#include "gis/Gdal.h"

#include <cpl_error.h>
#include <gdal.h>

#include <mutex>
#include <string>

namespace travik {

namespace {
void CPL_STDCALL TrapHandler(CPLErr level, CPLErrorNum number, const char* message) {
    auto* trap = static_cast<GdalErrorTrap*>(CPLGetErrorHandlerUserData());
    if (!trap) return;
    // GDAL meets memory running out itself and says so in English: the operator is told
    // in words of the program's own, GDAL's after them.
    if (level >= CE_Failure && number == CPLE_OutOfMemory)
        trap->Record(true, "недостаточно памяти (" + std::string(message ? message : "") + ")");
    else
        trap->Record(level >= CE_Failure, message ? message : "");
}
}  // namespace

void EnsureGdal() {
    static std::once_flag once;
    std::call_once(once, [] { GDALAllRegister(); });
}

GdalErrorTrap::GdalErrorTrap() { CPLPushErrorHandlerEx(TrapHandler, this); }

// GDAL keeps handlers on a stack, so traps must end in the reverse order of their creation.
GdalErrorTrap::~GdalErrorTrap() { CPLPopErrorHandler(); }

void GdalErrorTrap::Record(bool failure, const std::string& message) {
    if (failure)
        lastError_ = message;
    else
        warnings_.emplace_back(message);
}

std::string GdalErrorTrap::Describe(const std::string& what) const {
    return lastError_.empty() ? what : what + ": " + lastError_;
}

}  // namespace travik
