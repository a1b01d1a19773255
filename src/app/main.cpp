// Replaced by the real entry point once the scene exists.
int main() { return 0; }
