// How far the class and contractor tables are numbered.
#pragma once

namespace tb {

// Classes and contractors are numbered 1 to this: a transaction's class
// and contractor bytes name no higher one (a larger stored number reads as
// 0 and names nothing), CLASS keeps that many classes, and only that many
// contractors have a name anywhere.
inline constexpr int kLargestTableNumber = 100;

}  // namespace tb
