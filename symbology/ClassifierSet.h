// The classifier set of a scale range: the .smn and .ris files in the program's folder and
// the switch between the two ranges (also the start-up load, which is the switch to 5).
#pragma once

#include <string>

namespace travik {

struct Classifier;
class PictureFile;
struct Workspace;

inline constexpr int kLargeScaleRange = 5;   // 1:500 - 1:5000
inline constexpr int kSmallScaleRange = 10;  // 1:10 000 - 1:500 000

// programDir + "/sem5n.smn" or "/sem100n.smn" (range 5 or anything else).
std::string ClassifierFileFor(const std::string& programDir, int scaleRange);
// programDir + "/sem5n.ris" or "/sem100n.ris".
std::string PicturesFileFor(const std::string& programDir, int scaleRange);

// Makes `scaleRange` the range in use. The range's pictures and classifier are both read
// first; only then are PicturesFileName, the pictures, SemanticsFileName, the classifier
// and ScaleRange replaced and no semantics chosen (CurrentSemCode -1). A file that cannot be
// read throws TravikError and leaves the range in use whole, so the operator keeps working
// with it. Returns what reading the pictures skipped (PictureFile::Warning), empty when
// nothing. The current pen and brush keep their values.
std::string SwitchScaleRange(Workspace& ws, int scaleRange, Classifier& classifier,
                             PictureFile& pictures);

// Puts a classifier and its pictures in use, as the classifier editor's "Учесть измениения
// немедленно?" does: both files are read first, and only then are the classifier, the
// pictures and PicturesFileName replaced, so the pictures in use are always the file that
// PicturesFileName names; no semantics is chosen then. SemanticsFileName and ScaleRange stay.
// Throws TravikError, changing nothing, when a file cannot be read; returns what reading the
// pictures skipped.
std::string UseClassifierSet(Workspace& ws, const std::string& semanticsPath,
                             const std::string& picturesPath, Classifier& classifier,
                             PictureFile& pictures);

}  // namespace travik
