#pragma once
// Pictures a kill left half-saved. A photo is written as "<GUID>.png.part" in
// the data folder and renamed into the album once whole; a kill in between
// leaves the part behind. At the album's start each one found is settled with
// one line: a picture that decodes whole goes into the album under its name
// (or a new GUID when that name is taken: a file is never replaced; an exact
// copy already there is simply dropped), a broken one is deleted.
#include <string>

namespace Corvale::Fablewick {

/// Settles the parts in dataFolder; once per data folder in a process, so a
/// photo being saved by this run is never taken for one left behind.
void RecoverHalfSavedPictures(const std::string& dataFolder);

}  // namespace Corvale::Fablewick
