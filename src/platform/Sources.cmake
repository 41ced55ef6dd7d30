list(APPEND CADRELLE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DesktopDarkMode.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemClipboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FilePasteboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileSelectionForms.cpp
    ${CMAKE_CURRENT_LIST_DIR}/X11ClipboardOwner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExternalFileDrag.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DefaultBrowser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FolderReveal.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DesktopOpener.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostApplicationVersion.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowManagerAtoms.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OpenGLAvailability.cpp)

# The sources that speak to the X server through Xlib's own headers.
set(CADRELLE_X11_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/X11ClipboardOwner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowManagerAtoms.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OpenGLAvailability.cpp)
