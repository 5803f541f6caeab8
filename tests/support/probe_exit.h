// How the tests' helper programs end when they did what they were asked:
// never with 0, which a fault on a thread can give under Wine.
#pragma once

constexpr int kProbeDone = 42;
