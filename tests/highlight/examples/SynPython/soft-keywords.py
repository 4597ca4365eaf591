match = 3
match (x):
    case 1:
        pass
type = "a builtin here"
type Pair[T] = tuple[T, T]
print(type(match))
case_value = match.group(0)
