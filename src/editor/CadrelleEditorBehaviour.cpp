#include "CadrelleEditor.h"

// The window's responses to the user that later parts of it fill in.

void CadrelleEditor::applyGeneratedMoodSections (const std::vector<SectionMode::SectionData>&) {}
