#pragma once
// The set-up every suite that runs the program's code starts with.

namespace testsupport {

// Russian number and date formats, as the interface assumes, and the shipped catalogues from the
// source tree (another suite may empty the build's copy while it runs).
void UseRussianLocaleAndShippedCatalogues();

}   // namespace testsupport
