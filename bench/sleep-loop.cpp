// The floor of any polling loop that sleeps 1 ms per iteration: this one does
// nothing else. The program benchmark measures its CPU time beside the idle
// converter, so the converter's idle figure can be read against what the
// sleep alone costs on the machine. Runs until it is killed.
#include <chrono>
#include <thread>

int main()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
