#include "CadrelleEditor.h"

// Being written: the chord-edit draft.

void CadrelleEditor::beginChordEditPreview (std::vector<EditableProgressionToken>, int, const juce::String&) {}
void CadrelleEditor::materializeCurrentChordEditDraft() {}
void CadrelleEditor::renderChordEditPreview() {}
void CadrelleEditor::updateChordEditPreview (int, const juce::String&) {}
bool CadrelleEditor::makeChordEditDraftTokens (int, const juce::String&, std::vector<EditableProgressionToken>&, int&) const { return false; }
CadrelleEditor::ChordEditDraftSnapshot CadrelleEditor::captureChordEditDraftSnapshot() const { return {}; }
void CadrelleEditor::commitChordEditDraftHistoryIfChanged() {}
void CadrelleEditor::undoChordEditDraftEdit() {}
void CadrelleEditor::redoChordEditDraftEdit() {}
void CadrelleEditor::stepChordEditDraftHistory (bool) {}
void CadrelleEditor::applyChordEditDraftHistorySnapshot (const ChordEditDraftSnapshot&) {}
void CadrelleEditor::deleteChordEditPreviewToken (int) {}
void CadrelleEditor::setProgressionFromTokens (std::vector<EditableProgressionToken>, const juce::String&) {}
void CadrelleEditor::clearChordEditPreview (bool) {}
void CadrelleEditor::closeChordProgressionEditorForAcceptedState() {}
void CadrelleEditor::confirmAbandonChordProgressionEditorThen (std::function<void()> action) { action(); }
void CadrelleEditor::showDraftPreview (const std::vector<EditableProgressionToken>&) {}
void CadrelleEditor::setTimelineSelection (int) {}
void CadrelleEditor::applyChordEditContext (const std::vector<EditableProgressionToken>&, int, bool) {}
void CadrelleEditor::rerenderChordEditDraft() {}
