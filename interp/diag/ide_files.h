// The files the development environment reads after a run: the variables
// (varswap.dat) and the error that ended it (error.dat).
#pragma once

namespace interp {

struct Interpreter;

// Closes every open file, then writes varswap.dat.
void WriteVariableSwapFile(Interpreter& in);
void WriteErrorFile(Interpreter& in, int number, int line);

}  // namespace interp
