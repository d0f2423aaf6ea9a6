// The unit that makes the fuzz targets' shared precompiled header
// (fuzz/CMakeLists.txt, QZ_UNITY); it holds nothing of its own.
