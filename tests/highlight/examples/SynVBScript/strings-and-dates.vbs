msg = "He said ""hi"" to me"
path = "C:\Temp\"
empty = ""
tricky = """quoted"""
start = #1/1/2000# + 1
open = "never closed
stamp = #12:30
