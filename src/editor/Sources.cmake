list(APPEND CADRELLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditorArrangement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditorBehaviour.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditorCallbacks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditorChordEditDraft.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditorControls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditorFactories.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditorHistory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditorKnobMenus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditorLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditorMirror.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditorPoll.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditorRouting.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditorSectionActions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditorSections.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CadrelleEditorTheme.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayheadAnimation.cpp)
