// The program's gateway to the PC services: software interrupts given as
// register values. Only the low 16 bits of each register argument and the
// low 8 bits of the interrupt number are used.
#pragma once
#include <cstdint>

namespace bw {

// Issues interrupt INTNO with AX, BX, CX, DX; the registers returned are dropped.
void SINTWO(std::int32_t IAX, std::int32_t IBX, std::int32_t ICX, std::int32_t IDX, std::int32_t INTNO);

// As SINTWO, then stores the returned AX, BX, CX, DX into the low 16 bits of
// the four register arguments (their high halves are left as they were).
void SINTRW(std::int32_t& IAX, std::int32_t& IBX, std::int32_t& ICX, std::int32_t& IDX, std::int32_t INTNO);

}  // namespace bw
