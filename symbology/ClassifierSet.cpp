/*
 * Builds the .smn and .ris paths of a scale range and swaps the loaded pair into the workspace.
 * SwitchScaleRange hands both paths to UseClassifierSet, which loads into locals and then moves
 * them over the caller's objects. The range and the classifier's name are recorded last, once
 * nothing is left to load.
 */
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

std::string UseClassifierSet(Workspace& ws, const std::string& semanticsPath,
                             const std::string& picturesPath, Classifier& classifier,
                             PictureFile& pictures) {
    PictureFile newPictures;
    newPictures.Load(picturesPath);
    Classifier newClassifier = LoadClassifier(semanticsPath);

    ws.PicturesFileName = picturesPath;
    ws.sel.CurrentSemCode = -1;
    pictures = std::move(newPictures);
    classifier = std::move(newClassifier);
    // Asked of the caller's object, since newPictures has been moved from by now.
    return pictures.Warning();
}

std::string SwitchScaleRange(Workspace& ws, int scaleRange, Classifier& classifier,
                             PictureFile& pictures) {
    const std::string semanticsPath = ClassifierFileFor(ws.ProgramDir, scaleRange);
    const std::string warning =
        UseClassifierSet(ws, semanticsPath, PicturesFileFor(ws.ProgramDir, scaleRange),
                         classifier, pictures);
    ws.SemanticsFileName = semanticsPath;
    // Stores 5 or 10 whatever was passed: 7 loads the sem100n pair and is kept as 10, a value
    // ChooseSign knows.
    ws.ScaleRange = static_cast<std::uint8_t>(scaleRange == kLargeScaleRange ? kLargeScaleRange
                                                                             : kSmallScaleRange);
    return warning;
}

}  // namespace travik
