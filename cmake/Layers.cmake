# Which library uses which: the one list that the build links by (quillon_library) and that the
# `layers` test checks every include of src/ and the map's table in docs/ARCHITECTURE.md against.
#
# A library is a subsystem's core (`lists`) or its gui half (`lists_gui`); its folder is src/lists
# or src/lists/gui. A library may include its own headers and those of the libraries its list
# names, and no others; uses are not inherited (`app` names `regex` because it includes it). A
# core never names a gui library, and no core includes Qt.
set(QUILLON_SUBSYSTEMS platform regex editor lists pictures about app)

set(QUILLON_USES_platform "")
set(QUILLON_USES_platform_gui platform)
set(QUILLON_USES_regex platform)
set(QUILLON_USES_editor regex platform)
set(QUILLON_USES_editor_gui editor platform platform_gui)
set(QUILLON_USES_lists editor platform)
set(QUILLON_USES_lists_gui lists editor_gui platform platform_gui)
set(QUILLON_USES_pictures platform)
set(QUILLON_USES_pictures_gui pictures platform platform_gui)
set(QUILLON_USES_about platform)
set(QUILLON_USES_about_gui about platform platform_gui)
set(QUILLON_USES_app lists pictures editor regex platform)
set(QUILLON_USES_app_gui app about_gui lists lists_gui pictures pictures_gui editor editor_gui regex platform
    platform_gui)

# The editor's core is one library in layered sub-folders, from the bottom up; a folder uses only
# those below it.
set(QUILLON_EDITOR_LAYERS framework rows colouring document paint dnd model search)
