// The unit that makes the benchmarks' shared precompiled header
// (bench/CMakeLists.txt, QZ_UNITY); it holds nothing of its own.
