# The test build, shared by scripts/test and scripts/fuzz (sourced by both, after packages.sh).
# One clang build, sanitized and instrumented for coverage, compiles the tree once for the
# tests and the fuzz targets alike: two builds of it would double the work for nothing.
glintor_configure_test_build() {
  cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang-14 \
    -DCMAKE_CXX_COMPILER=clang++-14 -DGLINTOR_SANITIZE=ON -DGLINTOR_FUZZ=ON >/dev/null
}

# The Release program that scripts/soak plays (build/rel): the player's build, unsanitized.
glintor_build_release_program() {
  cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/rel --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" --target glintor >/dev/null
}
