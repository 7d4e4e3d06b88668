// filled in by the client layer
