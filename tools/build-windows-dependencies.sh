#!/usr/bin/env bash
# tools/build-windows-dependencies.sh <cache folder>
# Builds the libraries the Windows build links, cross-compiled with MinGW-w64 from Debian
# source packages, into <cache folder>/<key>, and prints that folder. The key covers the
# package versions, the compilers and this script with its flags, so a warm run only looks.
# Quiet when warm; one line per dependency on standard error when cold.
set -euo pipefail

(($# == 1)) || { echo "usage: $0 <cache folder>" >&2; exit 2; }
mkdir -p "$1"
cache=$(cd "$1" && pwd)
repo=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$repo/cmake/windows-toolchain.cmake
sources=(glfw3 curl libarchive googletest imgui openssl cpp-httplib)
# Host packages whose files go into the build: compilers, zlib and the header-only libraries.
host_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  libz-mingw-w64-dev nlohmann-json3-dev libtomlplusplus-dev cmake)

# A private deb-src list, so that the machine's own apt sources stay as they are.
apt_dir=$cache/apt
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/nonexistent
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o Debug::NoLocking=1 -o APT::Sandbox::User=root)

refresh_source_lists() {
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  local suite keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  {
    for suite in bookworm bookworm-updates; do
      echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian $suite main"
    done
    echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main"
  } >"$apt_dir/sources.list"
  apt-get "${apt_options[@]}" -qq update >"$apt_dir/update.log" 2>&1 ||
    { cat "$apt_dir/update.log" >&2; exit 1; }
}

# The newest version of a source package that the mirror really serves: a mirror may list
# a security update whose files it does not hold.
newest_served_version() {
  local name=$1 version uri best=
  for version in $(apt-cache "${apt_options[@]}" showsrc "$name" 2>/dev/null |
    awk -v name="$name" '/^Package: /{p=$2} /^Version: /{if (p == name) print $2}'); do
    [[ -z $best ]] || dpkg --compare-versions "$version" gt "$best" || continue
    uri=$(apt-get "${apt_options[@]}" -qq source --print-uris "$name=$version" 2>/dev/null |
      awk '$2 ~ /\.dsc$/ { print $1 }' | tr -d "'")
    [[ -n $uri ]] && curl -sfI -o /dev/null "$uri" && best=$version
  done
  [[ -n $best ]] && echo "${name}_$best"
}

# name_version of each source package, chosen when the lists are fetched.
choose_versions() {
  local name
  for name in "${sources[@]}"; do
    newest_served_version "$name" || { echo "Debian source package not found: $name" >&2; return 1; }
  done | sort >"$apt_dir/versions"
}

compute_key() {
  [[ -f $apt_dir/versions ]] && (($(wc -l <"$apt_dir/versions") == ${#sources[@]})) || return 1
  {
    cat "$apt_dir/versions"
    dpkg-query -W -f='${Package} ${Version}\n' "${host_packages[@]}"
    cat "$0" "$toolchain"
  } | sha256sum | cut -c1-16
}

# Source lists younger than a week are used as they are; older ones are fetched again,
# so that a Debian update reaches the build.
key=
[[ -n $(find "$apt_dir/sources.list" -mtime -7 2>/dev/null) ]] && key=$(compute_key || true)
if [[ -z $key || ! -d $cache/$key ]]; then
  refresh_source_lists
  choose_versions || exit 1
  key=$(compute_key)
fi
prefix=$cache/$key
if [[ -d $prefix ]]; then
  echo "$prefix"
  exit 0
fi

work=$cache/work.$$
stage=$cache/$key.partial.$$
trap 'rm -rf "$work" "$stage"' EXIT
mkdir -p "$work/logs" "$stage"
cd "$work"
echo "Building the Windows dependencies in $prefix" >&2
versions=$(cat "$apt_dir/versions")
apt-get "${apt_options[@]}" -qq source $(sed -E 's/_/=/' <<<"$versions") >logs/source.log 2>&1 ||
  { cat logs/source.log >&2; exit 1; }
version_of() { grep "^$1_" <<<"$versions" | cut -d_ -f2; }
folder_of() { find . -maxdepth 1 -type d -name "$1-*" | head -n1; }

cross_cmake() {
  local name=$1 folder=$2
  shift 2
  cmake -S "$folder" -B "build/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DTOLVANE_WINDOWS_DEPS="$stage" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" \
    -DBUILD_SHARED_LIBS=OFF "$@"
}

build_glfw3() {
  cross_cmake glfw "$(folder_of glfw3)" -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF \
    -DGLFW_BUILD_DOCS=OFF
  cmake --build build/glfw
  cmake --install build/glfw
}

# Schannel: Windows' own TLS and certificate store. HTTP and HTTPS only.
build_curl() {
  cross_cmake curl "$(folder_of curl)" -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF \
    -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DHTTP_ONLY=ON -DCURL_ZLIB=ON \
    -DCURL_USE_LIBSSH2=OFF -DUSE_LIBIDN2=OFF -DUSE_NGHTTP2=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF \
    -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none
  cmake --build build/curl
  cmake --install build/curl
}

# zlib only; consumers define LIBARCHIVE_STATIC.
build_libarchive() {
  local folder option off=()
  folder=$(folder_of libarchive)
  for option in $(grep -oE '^ *OPTION\(ENABLE_[A-Za-z0-9_]+' "$folder/CMakeLists.txt" | sed 's/.*(//' | sort -u); do
    [[ $option == ENABLE_ZLIB ]] || off+=("-D$option=OFF")
  done
  cross_cmake libarchive "$folder" "${off[@]}" -DENABLE_ZLIB=ON -DPOSIX_REGEX_LIB=NONE
  cmake --build build/libarchive --target archive_static
  mkdir -p "$stage/lib" "$stage/include"
  cp build/libarchive/libarchive/libarchive_static.a "$stage/lib/"
  cp "$folder/libarchive/archive.h" "$folder/libarchive/archive_entry.h" "$stage/include/"
}

build_googletest() {
  cross_cmake googletest "$(folder_of googletest)" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
  cmake --build build/googletest
  cmake --install build/googletest
}

# Only the tests' HTTPS server uses OpenSSL; the program itself has Windows' own TLS and hashes.
build_openssl() {
  local folder
  folder=$(folder_of openssl)
  (cd "$folder" && ./Configure mingw64 no-shared no-tests no-module --cross-compile-prefix=x86_64-w64-mingw32- \
    CC=gcc-posix CXX=g++-posix --prefix="$stage" --libdir=lib &&
    make -j"$(nproc)" build_libs && make install_dev)
}

# cpp-httplib as upstream ships it, one header, for the tests' HTTPS server.
copy_httplib() {
  mkdir -p "$stage/httplib"
  cp "$(folder_of cpp-httplib)/httplib.h" "$(folder_of cpp-httplib)/LICENSE" "$stage/httplib/"
}

# Dear ImGui is compiled into the program: its core, std::string helpers and the
# GLFW and OpenGL 3 backends, laid out as the Debian headers are.
copy_imgui() {
  local folder
  folder=$(folder_of imgui)
  mkdir -p "$stage/imgui/backends"
  cp "$folder"/{imgui.h,imconfig.h,imgui_internal.h,imstb_rectpack.h,imstb_textedit.h,imstb_truetype.h} \
    "$folder"/{imgui.cpp,imgui_draw.cpp,imgui_tables.cpp,imgui_widgets.cpp,imgui_demo.cpp} \
    "$folder"/misc/cpp/imgui_stdlib.{h,cpp} "$stage/imgui/"
  cp "$folder"/backends/imgui_impl_{glfw,opengl3}.{h,cpp} "$folder"/backends/imgui_impl_opengl3_loader.h \
    "$stage/imgui/backends/"
  cp "$folder/LICENSE.txt" "$stage/imgui/"
}

# Header-only libraries in a folder of their own: the cross build never sees /usr/include.
copy_headers() {
  mkdir -p "$stage/headers"
  cp -r /usr/include/nlohmann /usr/include/toml++ "$stage/headers/"
}

copy_imgui
copy_headers
copy_httplib
# The builds run side by side: their configure steps are mostly waiting.
declare -A jobs
for name in glfw3 curl libarchive googletest openssl; do
  (
    start=$(date +%s)
    "build_$name"
    echo $(($(date +%s) - start)) >"logs/$name.seconds"
  ) >"logs/$name.log" 2>&1 &
  jobs[$name]=$!
done
failed=0
for name in glfw3 curl libarchive googletest openssl; do
  if wait "${jobs[$name]}"; then
    echo "  $name $(version_of "$name"): built in $(cat "logs/$name.seconds") s" >&2
  else
    echo "  $name $(version_of "$name"): FAILED, last lines of its log:" >&2
    tail -n 30 "logs/$name.log" >&2
    failed=1
  fi
done
((failed == 0)) || exit 1
echo "  imgui $(version_of imgui), cpp-httplib $(version_of cpp-httplib): sources copied; nlohmann-json and toml++ headers copied" >&2

# A run beside this one may have finished the same key first; its folder is as good.
mv -T "$stage" "$prefix" 2>/dev/null || [[ -d $prefix ]]
# Earlier keys are builds nobody uses any more.
find "$cache" -mindepth 1 -maxdepth 1 -type d -regextype posix-extended -regex '.*/[0-9a-f]{16}' \
  ! -name "$key" -exec rm -rf {} +
echo "$prefix"
