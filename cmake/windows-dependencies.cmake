# The libraries of the Windows build, from the prefix that
# tools/build-windows-dependencies.sh makes. They get the same tolvane:: names as the
# Linux ones, so that the targets link the same way on both.
if(NOT TOLVANE_WINDOWS_DEPS OR NOT EXISTS "${TOLVANE_WINDOWS_DEPS}/imgui/imgui.h")
  message(FATAL_ERROR "TOLVANE_WINDOWS_DEPS must name the folder that "
    "tools/build-windows-dependencies.sh printed (now: '${TOLVANE_WINDOWS_DEPS}')")
endif()

find_package(ZLIB REQUIRED)
find_package(glfw3 3.3 CONFIG REQUIRED)
find_package(CURL CONFIG REQUIRED)

# Dear ImGui is compiled into the program, with the GLFW and OpenGL 3 backends.
set(imgui_dir "${TOLVANE_WINDOWS_DEPS}/imgui")
add_library(tolvane_imgui STATIC
  ${imgui_dir}/imgui.cpp
  ${imgui_dir}/imgui_demo.cpp
  ${imgui_dir}/imgui_draw.cpp
  ${imgui_dir}/imgui_tables.cpp
  ${imgui_dir}/imgui_widgets.cpp
  ${imgui_dir}/imgui_stdlib.cpp
  ${imgui_dir}/backends/imgui_impl_glfw.cpp
  ${imgui_dir}/backends/imgui_impl_opengl3.cpp
)
# Its warnings are not ours.
target_compile_options(tolvane_imgui PRIVATE -w)
target_include_directories(tolvane_imgui SYSTEM PUBLIC ${imgui_dir})
target_link_libraries(tolvane_imgui PUBLIC glfw OpenGL::GL)
add_library(tolvane::imgui ALIAS tolvane_imgui)

add_library(tolvane::glfw ALIAS glfw)
add_library(tolvane::curl ALIAS CURL::libcurl)

add_library(tolvane::libarchive STATIC IMPORTED)
set_target_properties(tolvane::libarchive PROPERTIES
  IMPORTED_LOCATION "${TOLVANE_WINDOWS_DEPS}/lib/libarchive_static.a"
  INTERFACE_INCLUDE_DIRECTORIES "${TOLVANE_WINDOWS_DEPS}/include"
  INTERFACE_COMPILE_DEFINITIONS LIBARCHIVE_STATIC
  INTERFACE_LINK_LIBRARIES "ZLIB::ZLIB;bcrypt")

# nlohmann-json and toml++: a folder with only those headers, so that nothing of the
# build machine's /usr/include reaches the Windows build.
add_library(tolvane::json INTERFACE IMPORTED)
set_target_properties(tolvane::json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TOLVANE_WINDOWS_DEPS}/headers"
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${TOLVANE_WINDOWS_DEPS}/headers")

# What the Win32 platform layer calls: SHA-256 from BCrypt, processes, the shell's
# folder picker and links, sockets and certificates for curl's Schannel.
add_library(tolvane::platform INTERFACE IMPORTED)
set_target_properties(tolvane::platform PROPERTIES
  INTERFACE_LINK_LIBRARIES "ws2_32;crypt32;bcrypt;secur32;ole32;shell32;uuid;advapi32;gdi32")
