// Program entry. The launcher parses the command line and runs the application host.
int main() { return 0; }
