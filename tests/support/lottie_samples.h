#pragma once

namespace test_support {
// A 20 x 20 animation: one black square in a layer named "primary".
inline constexpr char kSquareLottie[] = R"({"v":"5.7.0","fr":30,"ip":0,"op":30,"w":20,"h":20,"layers":[{"ty":4,"nm":"primary",
"ind":1,"ip":0,"op":30,"st":0,"ks":{"o":{"a":0,"k":100},"r":{"a":0,"k":0},"p":{"a":0,"k":[10,10,0]},
"a":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[100,100,100]}},"shapes":[{"ty":"gr","nm":"group","it":[
{"ty":"rc","nm":"box","p":{"a":0,"k":[0,0]},"s":{"a":0,"k":[20,20]},"r":{"a":0,"k":0}},
{"ty":"fl","nm":"fill","c":{"a":0,"k":[0,0,0,1]},"o":{"a":0,"k":100}},
{"ty":"tr","p":{"a":0,"k":[0,0]},"a":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]},"r":{"a":0,"k":0},"o":{"a":0,"k":100}}]}]}]})";
}  // namespace test_support
