# Host build of the portable libraries with the sanitizers, plus libFuzzer targets.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(JX_SANITIZE_FLAGS "-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined")
set(CMAKE_CXX_FLAGS_INIT "${JX_SANITIZE_FLAGS}")
set(CMAKE_C_FLAGS_INIT "${JX_SANITIZE_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fsanitize=address,undefined")
