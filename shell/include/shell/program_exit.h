// Leaving the program once its main loop has stopped for good.
//
//   const int status = host::runApplication(options, delegate);
//   FinishProgram();   // while the delegate and everything it holds is alive
//   return status;
#pragma once

// Tears down, in order and while what they call into is still alive, what
// static destruction would otherwise meet in the wrong order: the sound
// effects first (a click still sounding holds a timer of the main loop),
// then the preferences are written and the workers finished (downloads still
// waiting on a server are cancelled and joined, the last saves written), and
// the file notices no alert showed are kept for the next start. After it
// nothing waits on the main loop, so the exit cannot hang.
void FinishProgram();
