// A function for the outside-function table tests to look up by name.
extern "C" int zolvant_test_answer(int question) { return question + 42; }
