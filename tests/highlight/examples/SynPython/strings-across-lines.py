text = """first
second with "quotes" and 'single'
last"""
data = b'''bytes
across lines'''
greeting = f"""Dear {name},
your total is {total:.2f} for {
    items
} items."""
joined = "one \
two"
broken = "never closed
after = 1
