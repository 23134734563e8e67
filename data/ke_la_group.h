#pragma once
// Order of the wage-type groups in the sums of a period: group 99 (the
// fixed-pay group) first, then the keys below 10, then 20 to 79, and last
// 10 to 19 and 80 and above.

// Order value of a wage-type group key; smaller sorts first.
int laGroupOrder(int key);
