#include "symbology/ClassifierSet.h"

#include "model/Workspace.h"
#include "symbology/Classifier.h"
#include "symbology/Pictures.h"

namespace travik {

namespace {
const char* BaseName(int scaleRange) {
    return scaleRange == kLargeScaleRange ? "/sem5n" : "/sem100n";
}
}  // namespace

std::string ClassifierFileFor(const std::string& programDir, int scaleRange) {
    return programDir + BaseName(scaleRange) + ".smn";
}

std::string PicturesFileFor(const std::string& programDir, int scaleRange) {
    return programDir + BaseName(scaleRange) + ".ris";
}

void SwitchScaleRange(Workspace& ws, int scaleRange, Classifier& classifier,
                      PictureFile& pictures) {
    ws.PicturesFileName = PicturesFileFor(ws.ProgramDir, scaleRange);
    ws.sel.CurrentSemCode = -1;
    pictures.Clear();
    pictures.Load(ws.PicturesFileName);
    ws.SemanticsFileName = ClassifierFileFor(ws.ProgramDir, scaleRange);
    classifier = Classifier{};
    classifier = LoadClassifier(ws.SemanticsFileName);
    ws.ScaleRange = static_cast<std::uint8_t>(scaleRange == kLargeScaleRange ? kLargeScaleRange
                                                                             : kSmallScaleRange);
}

}  // namespace travik
