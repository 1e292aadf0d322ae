// test_module.cpp: a tiny module for the binding tests, with one exported procedure and one
// hidden one.
extern "C" __attribute__((visibility("default"))) int TEST_MODULE_PROC(int value) {
  return value + 1;
}
extern "C" __attribute__((visibility("hidden"))) int TEST_MODULE_HIDDEN(int value) {
  return value - 1;
}
