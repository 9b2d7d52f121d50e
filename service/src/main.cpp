#include "server.hpp"

int main(int argc, char** argv) { return veyra::service::run(argc, argv); }
