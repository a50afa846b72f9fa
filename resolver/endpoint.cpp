// The resolver service the program asks, chosen when it is built
// (-DRESOLVER_ENDPOINT=scheme://host[:port]).
#include "resolver/handlers.h"

Text resolver_endpoint = RESOLVER_ENDPOINT;
