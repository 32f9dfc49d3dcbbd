# Prints the embedded asset sizes and the executable's size at the end of the build.
file(READ ${SIZES} report)
file(SIZE ${EXECUTABLE} executable_size)
get_filename_component(name ${EXECUTABLE} NAME)
message("${report}Executable ${name}: ${executable_size} bytes")
