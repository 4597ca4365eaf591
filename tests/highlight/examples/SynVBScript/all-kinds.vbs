' Greets the user and counts to ten
Option Explicit
Dim name, i
name = InputBox("Your name?")
For i = 1 To 10
	WScript.Echo name & ": " & i * 2.5
Next
If i <> 11 Then MsgBox "odd"
