#include "surface/horizn.h"

namespace bw {

Horizn HORIZN;

}  // namespace bw
