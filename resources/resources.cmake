# The format tool's language modules and help files, English (044) and
# German (049), built next to the program.
zl_add_resource_module(zlm044 zlm044.rc zlm044.dll)
zl_add_resource_module(zlm049 zlm049.rc zlm049.dll)
zl_add_help_file(zlm044_help zlm044.help zlm044.hlp)
zl_add_help_file(zlm049_help zlm049.help zlm049.hlp)
